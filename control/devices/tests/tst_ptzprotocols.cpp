// The PTZ wire forms: VISCA bytes and replies, VISCA over IP framing,
// Panasonic and Sony commands, camera addresses and device protocols.
#include "control/devices/ptzprotocols.h"

#include <QHostAddress>
#include <QTest>

#include <cmath>
#include <limits>

using namespace tolv::control;
using ptz::Move;

namespace {

// Lets the tables show bytes as spaced pairs: "81 01 FF" becomes the three bytes 0x81, 0x01 and
// 0xFF. QByteArray::fromHex skips characters that are not hex digits instead of failing, so a
// mistyped letter alters the expected value without a message of its own.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

} // namespace

// A slot with a _data partner runs once per row of that table, with values in the order of the
// addColumn calls. The command builders are called while the rows are built; the test slots then
// compare finished bytes or text. Nothing here opens a socket or needs a camera.
class PtzProtocolsTest : public QObject {
    Q_OBJECT

private slots:
    void moveNames_data();
    void moveNames();
    void viscaBytes_data();
    void viscaBytes();
    void replies_data();
    void replies();
    void viscaOverIp();
    void panasonic_data();
    void panasonic();
    void httpUrls();
    void addresses_data();
    void addresses();
    void protocols_data();
    void protocols();
};

// Names match in any case, but a direction is required: the bare prefix and a zoom function are
// refused. The -1 in refused rows is a filler that moveNames() never compares.
void PtzProtocolsTest::moveNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("move");
    QTest::newRow("mixed case") << "PTZMoveUpLeft" << true << int(Move::UpLeft);
    QTest::newRow("stop") << "ptzMoveStop" << true << int(Move::Stop);
    QTest::newRow("down right") << "ptzmovedownright" << true << int(Move::DownRight);
    QTest::newRow("no direction") << "ptzmove" << false << -1;
    QTest::newRow("zoom") << "PTZZoomIn" << false << -1;
}

void PtzProtocolsTest::moveNames()
{
    QFETCH(QString, name);
    QFETCH(bool, found);
    QFETCH(int, move);
    // No row expects this start value, so a found name must have overwritten it and a refused one
    // must have left it alone.
    Move out = Move::Right;
    QCOMPARE(ptz::moveOf(name, &out), found);
    QCOMPARE(int(out), found ? move : int(Move::Right));
}

// In the pan/tilt rows the fifth and sixth bytes are the pan and tilt speeds. The next two are
// directions: 01 left and 02 right, 01 up and 02 down, 03 for no movement. Speeds 0 to 1 spread
// over 1 to 24 (0x18) for pan and 1 to 20 (0x14) for tilt.
void PtzProtocolsTest::viscaBytes_data()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("left full") << ptz::visca::panTilt(Move::Left, 1.0) << hex("81 01 06 01 18 14 01 03 FF");
    // Half speed falls between two steps and rounds up: 1 + 0.5 * 23 = 12.5 gives 13 (0x0D), and 1
    // + 0.5 * 19 = 10.5 gives 11 (0x0B).
    QTest::newRow("stop half") << ptz::visca::panTilt(Move::Stop, 0.5) << hex("81 01 06 01 0D 0B 03 03 FF");
    QTest::newRow("up right") << ptz::visca::panTilt(Move::UpRight, 0) << hex("81 01 06 01 01 01 02 01 FF");
    QTest::newRow("negative speed") << ptz::visca::panTilt(Move::Down, -3) << hex("81 01 06 01 01 01 03 02 FF");
    // NaN passes through a plain clamp, because every ordered comparison with it is false, and
    // converting it to an integer is undefined. This row pins it to the slowest speed.
    QTest::newRow("nan speed") << ptz::visca::panTilt(Move::Down, nan) << hex("81 01 06 01 01 01 03 02 FF");
    QTest::newRow("speed 7") << ptz::visca::panTilt(Move::Down, 7) << hex("81 01 06 01 18 14 03 02 FF");
    // The sign picks the direction and the size picks the speed: 0.25 is up at 1 + 0.25 * 19 =
    // 5.75, rounded to 6.
    QTest::newRow("drive") << ptz::visca::panTiltDrive(-0.5, 0.25) << hex("81 01 06 01 0D 06 01 01 FF");
    QTest::newRow("drive stop") << ptz::visca::panTiltDrive(0, 0) << hex("81 01 06 01 01 01 03 03 FF");
    QTest::newRow("home") << ptz::visca::home() << hex("81 01 06 04 FF");
    // A 16-bit position travels as four bytes of one nibble each, high nibble first. -1 is 0xFFFF
    // and becomes 0F 0F 0F 0F; 256 is 0x0100 and becomes 00 01 00 00.
    QTest::newRow("absolute") << ptz::visca::absolute(-1, 256, 0)
                              << hex("81 01 06 02 01 01 0F 0F 0F 0F 00 01 00 00 FF");
    QTest::newRow("absolute nan") << ptz::visca::absolute(0, 0, nan)
                                  << hex("81 01 06 02 01 01 00 00 00 00 00 00 00 00 FF");
    QTest::newRow("absolute fast") << ptz::visca::absolute(0x1234, 0, 7)
                                   << hex("81 01 06 02 18 14 01 02 03 04 00 00 00 00 FF");
    // Zoom targets are held between 0 and 0x4000 (16384), so 20000 goes out as the upper limit.
    QTest::newRow("zoom direct high") << ptz::visca::zoomDirect(20000) << hex("81 01 04 47 04 00 00 00 FF");
    QTest::newRow("zoom direct low") << ptz::visca::zoomDirect(-5) << hex("81 01 04 47 00 00 00 00 FF");
    // One byte holds direction and speed: high nibble 2 for tele or 3 for wide, low nibble 0 to 7
    // for the speed. Stop is 00 whatever speed is given.
    QTest::newRow("zoom tele") << ptz::visca::zoom(1, 1.0) << hex("81 01 04 07 27 FF");
    QTest::newRow("zoom wide") << ptz::visca::zoom(-1, 0) << hex("81 01 04 07 30 FF");
    QTest::newRow("zoom stop") << ptz::visca::zoom(0, 1.0) << hex("81 01 04 07 00 FF");
    // Only the sign of the direction counts, so 5 acts like 1. The speed 0.5 * 7 = 3.5 rounds to
    // 4.
    QTest::newRow("focus far") << ptz::visca::focus(5, 0.5) << hex("81 01 04 08 24 FF");
    QTest::newRow("focus stop") << ptz::visca::focus(0, 1.0) << hex("81 01 04 08 00 FF");
    QTest::newRow("focus auto") << ptz::visca::focusMode(true) << hex("81 01 04 38 02 FF");
    QTest::newRow("focus manual") << ptz::visca::focusMode(false) << hex("81 01 04 38 03 FF");
    QTest::newRow("pan tilt inquiry") << ptz::visca::panTiltInquiry() << hex("81 09 06 12 FF");
    QTest::newRow("zoom inquiry") << ptz::visca::zoomInquiry() << hex("81 09 04 47 FF");
}

void PtzProtocolsTest::viscaBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, expected);
    // Comparing hex text makes a failed row print both commands byte by byte.
    QCOMPARE(bytes.toHex(' '), expected.toHex(' '));
}

// Each reply goes through both parsers, so a row states both outcomes. No reply fits both: the
// pan/tilt form has 11 bytes, the zoom form 7.
void PtzProtocolsTest::replies_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("panTilt");
    QTest::addColumn<int>("pan");
    QTest::addColumn<int>("tilt");
    QTest::addColumn<bool>("zoomOk");
    QTest::addColumn<int>("zoom");
    QTest::newRow("pan tilt") << hex("90 50 0F 0F 0F 0F 00 00 01 00 FF") << true << -1 << 16 << false << 0;
    QTest::newRow("other address") << hex("A0 50 0F 0F 0F 0F 00 00 01 00 FF") << false << 0 << 0 << false << 0;
    // The two ends of the signed 16-bit range: nibbles 7 F F F give 32767 and 8 0 0 0 give -32768,
    // which an unsigned reading would turn into 32768.
    QTest::newRow("camera 3") << hex("93 50 07 0F 0F 0F 08 00 00 00 FF") << true << 0x7FFF << -32768 << false << 0;
    QTest::newRow("ten bytes") << hex("90 50 0F 0F 0F 0F 00 00 01 FF") << false << 0 << 0 << false << 0;
    QTest::newRow("not a reply") << hex("90 51 0F 0F 0F 0F 00 00 01 00 FF") << false << 0 << 0 << false << 0;
    QTest::newRow("no terminator") << hex("90 50 0F 0F 0F 0F 00 00 01 00 FE") << false << 0 << 0 << false << 0;
    // Zoom is unsigned: the nibbles that mean -1 as a pan value are 65535 here.
    QTest::newRow("zoom") << hex("90 50 0F 0F 0F 0F FF") << false << 0 << 0 << true << 65535;
    // The high nibble of each data byte is dropped, so F4 F0 00 00 reads as 4, 0, 0, 0. Kept,
    // those bits would spill into the neighbouring digits.
    QTest::newRow("zoom high nibbles") << hex("91 50 F4 F0 00 00 FF") << false << 0 << 0 << true << 0x4000;
    QTest::newRow("zoom no end") << hex("90 50 00 00 00 00 00") << false << 0 << 0 << false << 0;
    QTest::newRow("ack") << hex("90 41 FF") << false << 0 << 0 << false << 0;
}

void PtzProtocolsTest::replies()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, panTilt);
    QFETCH(int, pan);
    QFETCH(int, tilt);
    QFETCH(bool, zoomOk);
    QFETCH(int, zoom);
    // Refused rows expect 0, so a parser that returns false must not leave a half-read value
    // behind.
    int p = 0;
    int t = 0;
    int z = 0;
    QCOMPARE(ptz::visca::parsePanTiltReply(reply, &p, &t), panTilt);
    QCOMPARE(p, pan);
    QCOMPARE(t, tilt);
    QCOMPARE(ptz::visca::parseZoomReply(reply, &z), zoomOk);
    QCOMPARE(z, zoom);
}

void PtzProtocolsTest::viscaOverIp()
{
    const QByteArray inquiry = ptz::viscaOverIp(ptz::visca::zoomInquiry(), 7, ptz::kViscaInquiry);
    // The header is payload type, payload length and sequence number in two, two and four bytes,
    // high byte first. Here 00 05 counts the five VISCA bytes.
    QCOMPARE(inquiry.toHex(' '), hex("01 10 00 05 00 00 00 07 81 09 04 47 FF").toHex(' '));
    QCOMPARE(ptz::viscaOverIp(ptz::visca::home(), 0x01020304, ptz::kViscaCommand).toHex(' '),
             hex("01 00 00 05 01 02 03 04 81 01 06 04 FF").toHex(' '));
    QCOMPARE(ptz::viscaOverIpResetSequence(0).toHex(' '), hex("02 00 00 01 00 00 00 00 01").toHex(' '));
    QCOMPARE(ptz::viscaOverIpPayload(inquiry), ptz::visca::zoomInquiry());
    // A reply's payload type and sequence are not looked at.
    QCOMPARE(ptz::viscaOverIpPayload(hex("01 11 00 03 FF FF FF FF 90 41 FF")), hex("90 41 FF"));
    // The header announces six bytes and five follow, so the result is empty rather than a
    // shortened command.
    QVERIFY(ptz::viscaOverIpPayload(hex("01 10 00 06 00 00 00 07 81 09 04 47 FF")).isEmpty());
    QVERIFY(ptz::viscaOverIpPayload(hex("01 10 00 00 00 00 00 07")).isEmpty());
    QVERIFY(ptz::viscaOverIpPayload(QByteArray()).isEmpty());
}

// Speeds are two decimal digits with 50 as standstill and 49 steps to each side, so -1 to 1
// becomes 01 to 99. -0.5 is 24.5 steps, rounded to 25, which leaves 25.
void PtzProtocolsTest::panasonic_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("expected");
    QTest::newRow("stop") << ptz::panasonic::panTiltCommand(Move::Stop, 1) << "#PTS5050";
    QTest::newRow("up full") << ptz::panasonic::panTiltCommand(Move::Up, 1) << "#PTS5099";
    QTest::newRow("down left slow") << ptz::panasonic::panTiltCommand(Move::DownLeft, 0) << "#PTS4949";
    // 0.001 * 49 rounds to 0 steps, which would read as a stop; any speed other than zero
    // therefore moves at least one step, to 51.
    QTest::newRow("speeds small") << ptz::panasonic::panTiltSpeeds(0.001, -1) << "#PTS5101";
    QTest::newRow("speeds zero") << ptz::panasonic::panTiltSpeeds(0, 0) << "#PTS5050";
    QTest::newRow("speeds beyond") << ptz::panasonic::panTiltSpeeds(3, -0.5) << "#PTS9925";
    QTest::newRow("zoom in slow") << ptz::panasonic::zoomCommand(1, 0) << "#Z51";
    QTest::newRow("zoom out fast") << ptz::panasonic::zoomCommand(-1, 1) << "#Z01";
    QTest::newRow("zoom in fast") << ptz::panasonic::zoomCommand(1, 1) << "#Z99";
    QTest::newRow("zoom stop") << ptz::panasonic::zoomCommand(0, 1) << "#Z50";
    QTest::newRow("focus near") << ptz::panasonic::focusCommand(-1, 0.5) << "#F25";
    QTest::newRow("home") << ptz::panasonic::homeCommand() << "#APC80008000";
    QTest::newRow("absolute") << ptz::panasonic::absoluteCommand(-1, 43690) << "#APCFFFFAAAA";
    QTest::newRow("absolute small") << ptz::panasonic::absoluteCommand(0x12, 0x8000) << "#APC00128000";
}

void PtzProtocolsTest::panasonic()
{
    QFETCH(QString, command);
    QFETCH(QString, expected);
    QCOMPARE(command, expected);
}

void PtzProtocolsTest::httpUrls()
{
    const QUrl pana = ptz::panasonic::url(QStringLiteral("192.168.0.10"), QStringLiteral("#PTS5099"));
    QCOMPARE(pana.host(), QStringLiteral("192.168.0.10"));
    QCOMPARE(pana.path(), QStringLiteral("/cgi-bin/aw_ptz"));
    // The # has to be sent as %23. Left bare it would begin the URL's fragment, which is not sent
    // to the server.
    QCOMPARE(pana.query(QUrl::FullyEncoded), QStringLiteral("cmd=%23PTS5099&res=1"));
    QCOMPARE(pana.toString(QUrl::FullyEncoded), QStringLiteral("http://192.168.0.10/cgi-bin/aw_ptz?cmd=%23PTS5099&res=1"));
    // A scheme and a path of the address are kept and replaced.
    QCOMPARE(ptz::panasonic::url(QStringLiteral(" https://cam:8080/x/y "), QStringLiteral("#Z50")).toString(),
             QStringLiteral("https://cam:8080/cgi-bin/aw_ptz?cmd=%23Z50&res=1"));

    auto sony = [](const QUrl& url) { return url.toString(QUrl::FullyEncoded); };
    const QString address = QStringLiteral("10.0.0.7:8080");
    QCOMPARE(sony(ptz::sonycgi::moveUrl(address, Move::Stop, 1)),
             QStringLiteral("http://10.0.0.7:8080/command/ptzf.cgi?Move=stop,motor"));
    // Speeds become 0 to 7 here: 0.5 * 7 = 3.5 rounds to 4.
    QCOMPARE(sony(ptz::sonycgi::moveUrl(address, Move::UpLeft, 0.5)),
             QStringLiteral("http://10.0.0.7:8080/command/ptzf.cgi?Move=up-left,4"));
    QCOMPARE(sony(ptz::sonycgi::moveUrl(address, Move::Right, 1)),
             QStringLiteral("http://10.0.0.7:8080/command/ptzf.cgi?Move=right,7"));
    QCOMPARE(sony(ptz::sonycgi::zoomUrl(address, 1, 0)), QStringLiteral("http://10.0.0.7:8080/command/ptzf.cgi?Move=tele,0"));
    QCOMPARE(sony(ptz::sonycgi::zoomUrl(address, -1, 1)), QStringLiteral("http://10.0.0.7:8080/command/ptzf.cgi?Move=wide,7"));
    QCOMPARE(sony(ptz::sonycgi::zoomUrl(address, 0, 1)), QStringLiteral("http://10.0.0.7:8080/command/ptzf.cgi?Move=stop,zoom"));
    QCOMPARE(sony(ptz::sonycgi::homeUrl(address)), QStringLiteral("http://10.0.0.7:8080/command/ptzf.cgi?Move=home"));
}

// 1259 is the default port that addresses() passes in. Only literal IP addresses are accepted, and
// a bad port refuses the whole address instead of falling back to the default.
void PtzProtocolsTest::addresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::newRow("spaces") << " 10.0.0.5 " << true << "10.0.0.5" << 1259;
    QTest::newRow("port") << "10.0.0.5:5000" << true << "10.0.0.5" << 5000;
    QTest::newRow("port 0") << "10.0.0.5:0" << false << "" << 0;
    QTest::newRow("port x") << "10.0.0.5:x" << false << "" << 0;
    QTest::newRow("port too big") << "10.0.0.5:65536" << false << "" << 0;
    QTest::newRow("url") << "visca://10.0.0.5:5000/camera" << true << "10.0.0.5" << 5000;
    QTest::newRow("host name") << "camera.local" << false << "" << 0;
    QTest::newRow("host name port") << "localhost:5000" << false << "" << 0;
    // The colons of an IPv6 address must not be taken for a port separator.
    QTest::newRow("ipv6") << "fe80::1" << true << "fe80::1" << 1259;
    QTest::newRow("empty") << "  " << false << "" << 0;
    QTest::newRow("colon first") << ":5000" << false << "" << 0;
}

void PtzProtocolsTest::addresses()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, host);
    QFETCH(int, port);
    // Recognisable start values show that a refused address leaves both outputs untouched.
    QHostAddress outHost(QStringLiteral("1.2.3.4"));
    quint16 outPort = 7;
    QCOMPARE(ptz::parseAddress(text, 1259, &outHost, &outPort), ok);
    QCOMPARE(outHost, ok ? QHostAddress(host) : QHostAddress(QStringLiteral("1.2.3.4")));
    QCOMPARE(int(outPort), ok ? port : 7);
}

// Device names match whole and by exact case. A name without a protocol gives an empty string,
// even when it begins like a known one, as the ZCAM row does.
void PtzProtocolsTest::protocols_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("protocol");
    QTest::newRow("panasonic") << "Panasonic CGI PTZ" << "panasonic";
    QTest::newRow("sony cgi") << "Sony CGI PTZ" << "sony-cgi";
    QTest::newRow("sony visca") << "Sony VISCA over IP" << "visca-ip";
    QTest::newRow("ismart") << "iSmart VISCA UDP" << "visca-udp";
    QTest::newRow("ptz optics") << "PTZ Optics VISCA UDP" << "visca-udp";
    QTest::newRow("uvc") << "UVC PTZ" << "uvc";
    QTest::newRow("test") << "Test PTZ" << "test";
    QTest::newRow("none") << "None" << "";
    QTest::newRow("virtual") << "Virtual PTZ" << "";
    QTest::newRow("zcam") << "PTZ Optics ZCAM" << "";
    QTest::newRow("lower case") << "sony cgi ptz" << "";
}

void PtzProtocolsTest::protocols()
{
    QFETCH(QString, device);
    QFETCH(QString, protocol);
    QCOMPARE(ptz::protocolOf(device), protocol);
}

// No application object is created, which is enough because nothing under test uses an event loop.
QTEST_APPLESS_MAIN(PtzProtocolsTest)
#include "tst_ptzprotocols.moc"
