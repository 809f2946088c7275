/*
 * Builds the command bytes, command texts and request URLs of several PTZ camera protocols, and
 * reads position replies; sending is left to the caller. A Move is looked up in kMoves for its pan
 * and tilt signs, which each protocol maps to its own direction codes. Speeds from 0 to 1 are
 * limited first and then scaled to the protocol's steps. VISCA packets can be used as they are or
 * wrapped by viscaOverIp, whose sequence number the caller must supply.
 */
#include "control/devices/ptzprotocols.h"

#include <QtCore/QtEndian>
#include <QtNetwork/QHostAddress>

#include <algorithm>
#include <cmath>

namespace tolv::control::ptz {

namespace {

// Right and up are positive. The sony text is the direction word for moveUrl; it is empty for the
// stop row because moveUrl handles Stop before looking it up.
struct MoveRow {
    const char* name;
    int pan;
    int tilt;
    const char* sony;
};

// In enumeration order.
constexpr MoveRow kMoves[] = {
    {"ptzmoveup", 0, 1, "up"},
    {"ptzmovedown", 0, -1, "down"},
    {"ptzmoveleft", -1, 0, "left"},
    {"ptzmoveright", 1, 0, "right"},
    {"ptzmoveupleft", -1, 1, "up-left"},
    {"ptzmoveupright", 1, 1, "up-right"},
    {"ptzmovedownleft", -1, -1, "down-left"},
    {"ptzmovedownright", 1, -1, "down-right"},
    {"ptzmovestop", 0, 0, ""},
};

// The enumeration value is the table index, so a new Move needs its row at the same place.
const MoveRow& row(Move move)
{
    return kMoves[static_cast<int>(move)];
}

// Speed limited to 0..1; NaN gives 0.
double clamp01(double s)
{
    // Written as a negation because comparisons with NaN are false, so NaN also ends up here.
    if (!(s > 0.0))
        return 0.0;
    return std::min(s, 1.0);
}

// Halves go away from zero: 3.5 gives 4 and -3.5 gives -4.
int roundAway(double v)
{
    return static_cast<int>(std::round(v));
}

int sign(int v)
{
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

// VISCA direction codes: 1 left, 2 right, 3 no pan.
char panByte(int panSign)
{
    return panSign < 0 ? 0x01 : panSign > 0 ? 0x02 : 0x03;
}

// 1 is up, 2 down, 3 no tilt.
char tiltByte(int tiltSign)
{
    return tiltSign > 0 ? 0x01 : tiltSign < 0 ? 0x02 : 0x03;
}

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    out.reserve(int(values.size()));
    for (int v : values)
        out.append(char(v & 0xFF));
    return out;
}

// VISCA sends a 16-bit number as four bytes, highest digit first: 0x1234 becomes 01 02 03 04. No
// such byte can be mistaken for the closing FF.
void appendNibbles(QByteArray& out, quint16 value)
{
    out.append(char((value >> 12) & 0x0F));
    out.append(char((value >> 8) & 0x0F));
    out.append(char((value >> 4) & 0x0F));
    out.append(char(value & 0x0F));
}

// Reverses appendNibbles. The caller must have checked that four bytes follow from the given
// index.
quint16 nibbles(const QByteArray& b, int from)
{
    quint16 v = 0;
    for (int i = from; i < from + 4; ++i)
        v = quint16((v << 4) | (quint8(b[i]) & 0x0F));
    return v;
}

// The low half of the first byte is ignored, as it varies with the address. Callers check the size
// first, since two bytes are read here.
bool replyHead(const QByteArray& b)
{
    return (quint8(b[0]) & 0xF0) == 0x90 && quint8(b[1]) == 0x50;
}

int nibbleSpeed(double speed)
{
    return std::clamp(roundAway(clamp01(speed) * 7.0), 0, 7);
}

// Only the sign of direction counts. At speed 0.5 the step is 4, giving 0x24 for positive and 0x34
// for negative; 0x00 stops.
QByteArray directional(int command, int direction, double speed)
{
    const int n = nibbleSpeed(speed);
    const int zz = direction > 0 ? 0x20 + n : direction < 0 ? 0x30 + n : 0x00;
    return bytes({0x81, 0x01, 0x04, command, zz, 0xFF});
}

QString twoDigits(int field)
{
    return QStringLiteral("%1").arg(field, 2, 10, QLatin1Char('0'));
}

// 1 to 49, so a move at speed 0 still creeps and does not turn into the stop value 50.
int panasonicStep(double speed)
{
    return roundAway(clamp01(speed) * 48.0) + 1;
}

QString panasonicDirectional(const char* prefix, int direction, double speed)
{
    // 50 is stop and the distance from it is the speed: direction -1 at full speed gives 01,
    // direction 1 at half speed gives 75.
    const int field = std::min(std::max(sign(direction) * panasonicStep(speed), -49) + 50, 99);
    return QLatin1String(prefix) + twoDigits(field);
}

// Here the sign of v carries the direction. Only exact 0 or NaN stops; 0.5 gives 75, -0.5 gives
// 25, and the smallest movements give 51 or 49.
int panasonicSpeedField(double v)
{
    if (v == 0.0 || std::isnan(v))
        return 50;
    const int k = roundAway(std::min(std::abs(v), 1.0) * 48.0);
    return std::clamp(v > 0 ? 51 + k : 49 - k, 1, 99);
}

// The address text as a URL: "http://" in front unless it names a scheme.
QUrl httpBase(const QString& address)
{
    QString text = address.trimmed();
    if (!text.contains(QLatin1String("://")))
        text.prepend(QLatin1String("http://"));
    return QUrl(text, QUrl::TolerantMode);
}

} // namespace

// Case is ignored. A null out only tests the name; an unknown name leaves *out unchanged.
bool moveOf(const QString& name, Move* out)
{
    const QString lower = name.toLower();
    for (int i = 0; i < int(std::size(kMoves)); ++i) {
        if (lower == QLatin1String(kMoves[i].name)) {
            if (out)
                *out = static_cast<Move>(i);
            return true;
        }
    }
    return false;
}

int panSign(Move move)
{
    return row(move).pan;
}

int tiltSign(Move move)
{
    return row(move).tilt;
}

// The device type must match exactly, case included; an unknown one gives an empty string.
QString protocolOf(const QString& deviceType)
{
    static const std::pair<const char*, const char*> kTypes[] = {
        {"Panasonic CGI PTZ", "panasonic"}, {"Sony CGI PTZ", "sony-cgi"},        {"Sony VISCA over IP", "visca-ip"},
        {"iSmart VISCA UDP", "visca-udp"},  {"PTZ Optics VISCA UDP", "visca-udp"}, {"UVC PTZ", "uvc"},
        {"Test PTZ", "test"},
    };
    for (const auto& [type, protocol] : kTypes) {
        if (deviceType == QLatin1String(type))
            return QString::fromLatin1(protocol);
    }
    return QString();
}

// Takes numeric addresses only, since setAddress does not look up host names. The outputs are
// written after the last check, so a failure leaves them untouched, and either may be null.
bool parseAddress(const QString& text, quint16 defaultPort, QHostAddress* host, quint16* port)
{
    QString t = text.trimmed();
    if (t.contains(QLatin1String("://")))
        t = QUrl(t, QUrl::TolerantMode).authority(QUrl::PrettyDecoded);
    QString hostText = t;
    quint16 portValue = defaultPort;
    const qsizetype colon = t.lastIndexOf(QLatin1Char(':'));
    // A single colon separates a port; several colons mean an IPv6 address, which keeps the
    // default port. A colon with nothing after it is refused because toUInt fails.
    if (colon > 0 && t.count(QLatin1Char(':')) == 1) {
        bool ok = false;
        const uint p = t.mid(colon + 1).toUInt(&ok, 10);
        if (!ok || p < 1 || p > 65535)
            return false;
        portValue = quint16(p);
        hostText = t.left(colon);
    }
    // An IPv6 address in a URL's authority comes in brackets.
    if (hostText.startsWith(QLatin1Char('[')) && hostText.endsWith(QLatin1Char(']')))
        hostText = hostText.mid(1, hostText.size() - 2);
    QHostAddress address;
    if (hostText.isEmpty() || !address.setAddress(hostText))
        return false;
    if (host)
        *host = address;
    if (port)
        *port = portValue;
    return true;
}

namespace visca {

// 1 to 24; speed 0.5 gives 13. Speed 0 is the slowest step, so stopping is up to the direction
// bytes.
int panSpeed(double speed)
{
    return roundAway(clamp01(speed) * 23.0) + 1;
}

// The tilt range is shorter, 1 to 20; speed 0.5 gives 11.
int tiltSpeed(double speed)
{
    return roundAway(clamp01(speed) * 19.0) + 1;
}

// Up-left at full speed is 81 01 06 01 18 14 01 01 FF. Stop puts 03 in both direction bytes.
QByteArray panTilt(Move move, double speed)
{
    return bytes({0x81, 0x01, 0x06, 0x01, panSpeed(speed), tiltSpeed(speed), panByte(panSign(move)),
                  tiltByte(tiltSign(move)), 0xFF});
}

// Gives the two axes their own speeds and takes the directions from the signs. NaN fails both
// comparisons, so that axis gets the stop code 03.
QByteArray panTiltDrive(double pan, double tilt)
{
    auto magnitude = [](double v) { return std::isnan(v) ? 0.0 : std::min(std::abs(v), 1.0); };
    const int vv = roundAway(magnitude(pan) * 23.0) + 1;
    const int ww = roundAway(magnitude(tilt) * 19.0) + 1;
    const int pp = pan < 0 ? 0x01 : pan > 0 ? 0x02 : 0x03;
    const int tt = tilt > 0 ? 0x01 : tilt < 0 ? 0x02 : 0x03;
    return bytes({0x81, 0x01, 0x06, 0x01, vv, ww, pp, tt, 0xFF});
}

QByteArray home()
{
    return bytes({0x81, 0x01, 0x06, 0x04, 0xFF});
}

QByteArray absolute(int pan, int tilt, double speed)
{
    QByteArray out = bytes({0x81, 0x01, 0x06, 0x02, panSpeed(speed), tiltSpeed(speed)});
    // Negative positions are sent as 16-bit two's complement: -256 is FF00, sent as 0F 0F 00 00.
    appendNibbles(out, quint16(pan & 0xFFFF));
    appendNibbles(out, quint16(tilt & 0xFFFF));
    out.append(char(0xFF));
    return out;
}

QByteArray zoom(int direction, double speed)
{
    return directional(0x07, direction, speed);
}

QByteArray zoomDirect(int position)
{
    const int z = std::clamp(position, 0, 0x4000);
    QByteArray out = bytes({0x81, 0x01, 0x04, 0x47});
    appendNibbles(out, quint16(z));
    out.append(char(0xFF));
    return out;
}

QByteArray focus(int direction, double speed)
{
    return directional(0x08, direction, speed);
}

QByteArray focusMode(bool automatic)
{
    return bytes({0x81, 0x01, 0x04, 0x38, automatic ? 0x02 : 0x03, 0xFF});
}

QByteArray panTiltInquiry()
{
    return bytes({0x81, 0x09, 0x06, 0x12, 0xFF});
}

QByteArray zoomInquiry()
{
    return bytes({0x81, 0x09, 0x04, 0x47, 0xFF});
}

// Two head bytes, four for pan, four for tilt and the closing FF make 11. The cast to qint16
// restores negative positions, so FFFF reads as -1.
bool parsePanTiltReply(const QByteArray& reply, int* pan, int* tilt)
{
    if (reply.size() != 11 || !replyHead(reply) || quint8(reply[10]) != 0xFF)
        return false;
    if (pan)
        *pan = qint16(nibbles(reply, 2));
    if (tilt)
        *tilt = qint16(nibbles(reply, 6));
    return true;
}

// The head is the same as in a pan and tilt reply, so the length of 7 tells the two apart. Zoom is
// read as unsigned.
bool parseZoomReply(const QByteArray& reply, int* zoom)
{
    if (reply.size() != 7 || !replyHead(reply) || quint8(reply[6]) != 0xFF)
        return false;
    if (zoom)
        *zoom = nibbles(reply, 2);
    return true;
}

} // namespace visca

// The 8-byte header holds type, payload length and sequence, high byte first. For the 5-byte home
// command with sequence 1, the length is 00 05 and the sequence 00 00 00 01.
QByteArray viscaOverIp(const QByteArray& payload, quint32 sequence, quint16 type)
{
    QByteArray out(8, '\0');
    qToBigEndian<quint16>(type, out.data());
    qToBigEndian<quint16>(quint16(payload.size() & 0xFFFF), out.data() + 2);
    qToBigEndian<quint32>(sequence, out.data() + 4);
    out.append(payload);
    return out;
}

QByteArray viscaOverIpResetSequence(quint32 sequence)
{
    return viscaOverIp(QByteArray(1, char(0x01)), sequence, kControlCommand);
}

// A message without payload, or whose length field disagrees with the bytes received, gives an
// empty result. Type and sequence are not looked at.
QByteArray viscaOverIpPayload(const QByteArray& message)
{
    if (message.size() <= 8)
        return QByteArray();
    const quint16 length = qFromBigEndian<quint16>(message.constData() + 2);
    if (length != message.size() - 8)
        return QByteArray();
    return message.mid(8);
}

namespace panasonic {

// Up-left at full speed has step 49 and gives "#PTS0199"; Stop has signs of 0 and gives
// "#PTS5050".
QString panTiltCommand(Move move, double speed)
{
    const int k = panasonicStep(speed);
    return QStringLiteral("#PTS") + twoDigits(50 + panSign(move) * k) + twoDigits(50 + tiltSign(move) * k);
}

QString panTiltSpeeds(double pan, double tilt)
{
    return QStringLiteral("#PTS") + twoDigits(panasonicSpeedField(pan)) + twoDigits(panasonicSpeedField(tilt));
}

QString zoomCommand(int direction, double speed)
{
    return panasonicDirectional("#Z", direction, speed);
}

QString focusCommand(int direction, double speed)
{
    return panasonicDirectional("#F", direction, speed);
}

QString homeCommand()
{
    return QStringLiteral("#APC80008000");
}

// Four hexadecimal digits per axis, padded with zeros: 255 is written as 00FF.
QString absoluteCommand(int pan, int tilt)
{
    auto hex = [](int v) { return QStringLiteral("%1").arg(uint(v & 0xFFFF), 4, 16, QLatin1Char('0')); };
    return (QStringLiteral("#APC") + hex(pan) + hex(tilt)).toUpper();
}

QUrl url(const QString& address, const QString& command)
{
    QUrl u = httpBase(address);
    u.setPath(QStringLiteral("/cgi-bin/aw_ptz"));
    // A plain "#" would start the URL's fragment and cut the command off, so it goes out as %23.
    // Strict mode keeps that encoding as written.
    const QString encoded = QString::fromLatin1(command.toUtf8().toPercentEncoding());
    u.setQuery(QStringLiteral("cmd=%1&res=1").arg(encoded), QUrl::StrictMode);
    return u;
}

} // namespace panasonic

namespace sonycgi {

QUrl commandUrl(const QString& address, const QString& query)
{
    QUrl u = httpBase(address);
    // Replaces whatever path the camera address had.
    u.setPath(QStringLiteral("/command/ptzf.cgi"));
    u.setQuery(query, QUrl::TolerantMode);
    return u;
}

QUrl moveUrl(const QString& address, Move move, double speed)
{
    // Stop has a form of its own without a speed. Right at half speed gives "Move=right,4".
    if (move == Move::Stop)
        return commandUrl(address, QStringLiteral("Move=stop,motor"));
    return commandUrl(address,
                      QStringLiteral("Move=%1,%2").arg(QLatin1String(row(move).sony)).arg(nibbleSpeed(speed)));
}

// Positive directions zoom in; 0 stops the zoom only, leaving pan and tilt alone.
QUrl zoomUrl(const QString& address, int direction, double speed)
{
    if (direction == 0)
        return commandUrl(address, QStringLiteral("Move=stop,zoom"));
    return commandUrl(address, QStringLiteral("Move=%1,%2")
                                   .arg(direction > 0 ? QLatin1String("tele") : QLatin1String("wide"))
                                   .arg(nibbleSpeed(speed)));
}

QUrl homeUrl(const QString& address)
{
    return commandUrl(address, QStringLiteral("Move=home"));
}

} // namespace sonycgi

} // namespace tolv::control::ptz
